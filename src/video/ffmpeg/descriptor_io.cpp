/*
 * Connects FFmpeg's buffered input and output to a file descriptor that the caller opened and
 * still owns. The main context writes and seeks with the descriptor's own offset, while a second
 * one, opened when the muxer asks for it, reads the same file at a separate position. Both report
 * system errors to one shared DescriptorIo, which keeps the first. attachDescriptorIo installs all
 * this on the format context, and the callbacks find their state through the opaque pointers it
 * sets.
 */
#include "video/ffmpeg/descriptor_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace vex {

// Frees the buffer through the context, since FFmpeg may have replaced the one first allocated and
// avio_context_free leaves it alone. The pointer ends up null, so a second call does nothing.
void freeIoContext(AVIOContext*& context) {
  if (context == nullptr) return;
  av_freep(&context->buffer);
  avio_context_free(&context);
}

namespace {

int writeBytes(void* opaque, std::uint8_t* bytes, int count) {
  auto& io = *static_cast<DescriptorIo*>(opaque);
  std::size_t done = 0;
  // A short write continues from where it stopped: after 1000 of 4096 bytes, the next call asks
  // for 3096. Once an error is kept, the loop no longer runs.
  while (io.firstError == 0 && done < static_cast<std::size_t>(count)) {
    const ssize_t wrote = ::write(io.fd, bytes + done, static_cast<std::size_t>(count) - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so it is recorded as a full device; otherwise the loop
    // would spin.
    if (wrote <= 0) io.failed(wrote < 0 ? errno : ENOSPC);
    if (wrote > 0) done += static_cast<std::size_t>(wrote);
  }
  // Claims success even after a failure, so the muxer carries on; the error is found in
  // firstError.
  return count;
}

std::int64_t seekIn(DescriptorIo& io, std::int64_t offset, int whence) {
  // FFmpeg uses this flag to ask for the file's size, so nothing moves and offset is ignored.
  if ((whence & AVSEEK_SIZE) != 0) {
    struct stat info {};
    if (fstat(io.fd, &info) == 0) return info.st_size;
  } else {
    const off_t to = lseek(io.fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    if (to >= 0) return to;
  }
  const int error = errno;
  io.failed(error);
  return AVERROR(error);
}

std::int64_t seekOutput(void* opaque, std::int64_t offset, int whence) {
  return seekIn(*static_cast<DescriptorIo*>(opaque), offset, whence);
}

// The mp4 muxer reads its own file back to move the index to the front: a second context on
// the same descriptor, reading at a position of its own, so the writing one is not moved.
struct ReadBack {
  DescriptorIo* io;
  std::int64_t position = 0;
};

int readBytes(void* opaque, std::uint8_t* bytes, int count) {
  auto& back = *static_cast<ReadBack*>(opaque);
  ssize_t got = -1;
  do {
    // pread leaves the descriptor's offset alone, so the writing context stays where it was.
    got = pread(back.io->fd, bytes, static_cast<std::size_t>(count), back.position);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    const int error = errno;
    back.io->failed(error);
    return AVERROR(error);
  }
  if (got == 0) return AVERROR_EOF;
  back.position += got;
  return static_cast<int>(got);
}

std::int64_t seekReadBack(void* opaque, std::int64_t offset, int whence) {
  auto& back = *static_cast<ReadBack*>(opaque);
  if ((whence & AVSEEK_SIZE) != 0) return seekIn(*back.io, offset, whence);
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      back.position = offset;
      break;
    case SEEK_CUR:
      back.position += offset;
      break;
    // Seeking from the end is refused.
    default:
      return AVERROR(EINVAL);
  }
  return back.position;
}

constexpr int ioBufferBytes = 1 << 16;

// The context takes over the buffer, which is freed here only if no context could be made.
AVIOContext* ioContext(bool writing, void* opaque) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferBytes));
  if (buffer == nullptr) return nullptr;
  AVIOContext* context =
      writing
          ? avio_alloc_context(buffer, ioBufferBytes, 1, opaque, nullptr, writeBytes, seekOutput)
          : avio_alloc_context(buffer, ioBufferBytes, 0, opaque, readBytes, nullptr, seekReadBack);
  if (context == nullptr) av_free(buffer);
  return context;
}

// Only a reading of the output itself is opened (the fast start's second pass); the muxer
// reaches no other file or protocol.
int openReadBack(AVFormatContext* format, AVIOContext** opened, const char*, int flags,
                 AVDictionary**) {
  if ((flags & AVIO_FLAG_WRITE) != 0) return AVERROR(EPERM);
  // Owned by the new context through its opaque pointer, and deleted in closeReadBack.
  auto* back = new ReadBack{static_cast<DescriptorIo*>(format->opaque)};
  AVIOContext* context = ioContext(false, back);
  if (context == nullptr) {
    delete back;
    return AVERROR(ENOMEM);
  }
  context->seekable = AVIO_SEEKABLE_NORMAL;
  *opened = context;
  return 0;
}

int closeReadBack(AVFormatContext*, AVIOContext* context) {
  delete static_cast<ReadBack*>(context->opaque);
  freeIoContext(context);
  return 0;
}

}  // namespace

void DescriptorIo::failed(int error) {
  // Later errors are often consequences of the first, so they do not replace it.
  if (firstError == 0) firstError = error;
}

// Moving by zero changes nothing, but fails on a pipe.
bool isSeekable(int fd) { return lseek(fd, 0, SEEK_CUR) >= 0; }

bool canReadBack(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
         (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
}

bool attachDescriptorIo(AVFormatContext* output, DescriptorIo& io) {
  output->pb = ioContext(true, &io);
  if (output->pb == nullptr) return false;
  output->pb->seekable = isSeekable(io.fd) ? AVIO_SEEKABLE_NORMAL : 0;
  // Tells libavformat that pb belongs to the caller, who must free it.
  output->flags |= AVFMT_FLAG_CUSTOM_IO;
  output->opaque = &io;
  output->io_open = openReadBack;
  output->io_close2 = closeReadBack;
  return true;
}

}  // namespace vex
