// FFmpeg's input and output on a descriptor that the program's one output writer opened, so the
// container's bytes go to the writer's temporary file (or the device written in place). A
// failed write is kept (the first one) and later ones are dropped, so the run goes on and the
// program reports it when the file is finished, as it does for every output.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

namespace vex {

struct DescriptorIo {
  int fd = -1;
  int firstError = 0;  // an errno value

  void failed(int error);
};

// Gives output a context writing to io's descriptor (seekable when the descriptor is), and lets
// the muxer open nothing but a reading of that same file (the mp4's fast start reads its bytes
// back); false when out of memory. io must outlive output's writing; output->pb is freed with
// freeIoContext.
bool attachDescriptorIo(AVFormatContext* output, DescriptorIo& io);
void freeIoContext(AVIOContext*& context);

bool isSeekable(int fd);
// A regular file that is open for reading too can be read back.
bool canReadBack(int fd);

}  // namespace vex
