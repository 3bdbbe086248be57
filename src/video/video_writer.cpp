// The encoders and the container come from FFmpeg; this file only feeds them in order.
#include "video/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vex {
namespace {

// The codecs of each container, with settings quick enough to render far faster than real
// time and plain enough for any player (4:2:0 picture).
struct Codecs {
  const char* muxer;
  const char* videoEncoder;
  const char* audioEncoder;
  std::int64_t audioBitRate;
};
constexpr Codecs mp4Codecs{"mp4", "libx264", "aac", 128000};
constexpr Codecs webmCodecs{"webm", "libvpx-vp9", "libopus", 96000};

// libvpx takes no thread count of its own choosing (x264 picks one for the machine); more
// than a few only cost time on a busy machine.
constexpr int vp9Threads = 4;

// The fastest settings of each encoder, with the cheap gains kept: arithmetic coding and
// B-frames shrink H.264 by a sixth at almost no cost, and VP9's screen-content mode suits flat
// colours both faster and smaller. No deblocking keeps the pixels' edges clean.
AVDictionary* videoEncoderOptions(AVCodecID id) {
  AVDictionary* options = nullptr;
  if (id == AV_CODEC_ID_H264) {
    av_dict_set(&options, "preset", "ultrafast", 0);
    av_dict_set(&options, "x264-params", "cabac=1:bframes=3", 0);
    av_dict_set(&options, "crf", "20", 0);
  } else {
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
    av_dict_set(&options, "tune-content", "screen", 0);
    av_dict_set(&options, "row-mt", "1", 0);
    av_dict_set(&options, "tile-columns", "2", 0);
    av_dict_set(&options, "crf", "30", 0);
    av_dict_set(&options, "b", "0", 0);
  }
  return options;
}

std::string ffmpegMessage(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// A file beside the target that becomes the target only when complete.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : target_(target) {
    const std::filesystem::path path(target);
    if (std::filesystem::is_directory(path)) throw VideoError("is a folder");
    std::string hidden = ".";
    hidden += path.filename().string();
    const std::string stem = (path.parent_path() / hidden).string();
    // A new name each try; the file gets the usual permissions, as the target would.
    for (unsigned attempt = 0;; ++attempt) {
      std::string name = stem;
      name += '.';
      name += std::to_string(getpid());
      name += '-';
      name += std::to_string(attempt);
      name += ".tmp";
      const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        close(fd);
        path_ = name;
        return;
      }
      if (errno != EEXIST || attempt > 100) {
        throw VideoError(std::error_code(errno, std::generic_category()).message());
      }
    }
  }
  ~TemporaryFile() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }
  void putInPlace() {
    if (std::rename(path_.c_str(), target_.c_str()) != 0) {
      throw VideoError(std::error_code(errno, std::generic_category()).message());
    }
    path_.clear();
  }

 private:
  std::string target_;
  std::string path_;
};

void check(int code, const char* what) {
  if (code < 0) throw VideoError(std::string(what) + ": " + ffmpegMessage(code));
}

template <typename T>
T* checked(T* pointer, const char* what) {
  if (pointer == nullptr) throw VideoError(std::string(what) + ": out of memory");
  return pointer;
}

// One encoder and the stream its packets go to.
struct Track {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  std::int64_t nextPts = 0;

  ~Track() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
  }
};

const AVCodec* findEncoder(const char* name) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(name);
  if (encoder == nullptr) throw VideoError(std::string("FFmpeg has no ") + name + " encoder");
  return encoder;
}

}  // namespace

std::optional<VideoContainer> videoContainerFor(std::string_view path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".mp4") return VideoContainer::mp4;
  if (extension == ".webm") return VideoContainer::webm;
  return std::nullopt;
}

std::array<ChannelTable, 3> yuvTables(const std::array<ChannelTable, 3>& rgb) {
  // Rows: luma, blue difference, red difference; columns: weights of red, green, blue.
  constexpr double matrix[3][3] = {
      {65.481, 128.553, 24.966}, {-37.797, -74.203, 112.0}, {112.0, -93.786, -18.214}};
  constexpr double offset[3] = {16, 128, 128};
  std::array<ChannelTable, 3> yuv{};
  for (std::size_t i = 0; i < 256; ++i) {
    for (std::size_t plane = 0; plane < 3; ++plane) {
      double value = offset[plane];
      for (std::size_t c = 0; c < 3; ++c) value += matrix[plane][c] * rgb[c][i] / 255.0;
      yuv[plane][i] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
  }
  return yuv;
}

struct VideoWriter::Impl {
  VideoFormat format;
  Codecs codecs;
  std::string path;
  TemporaryFile file;
  AVFormatContext* output = nullptr;
  Track video;
  Track audio;
  SwrContext* toAudio = nullptr;
  std::vector<std::int16_t> pendingSamples;
  bool headerWritten = false;

  Impl(const std::string& target, const VideoFormat& wanted, const Codecs& chosen)
      : format(wanted), codecs(chosen), path(target), file(target) {}

  ~Impl() {
    if (output != nullptr && output->pb != nullptr) avio_closep(&output->pb);
    avformat_free_context(output);
    swr_free(&toAudio);
  }

  void open() {
    // Our own messages say what went wrong; the libraries' notes would only crowd them.
    av_log_set_level(AV_LOG_ERROR);
    check(avformat_alloc_output_context2(&output, nullptr, codecs.muxer, file.path().c_str()),
          "cannot start the container");
    openVideo();
    openAudio();
    check(avio_open(&output->pb, file.path().c_str(), AVIO_FLAG_WRITE), "cannot open");
    AVDictionary* options = nullptr;
    // The index at the front, so the clip starts playing before it has all downloaded.
    if (output->oformat == av_guess_format("mp4", nullptr, nullptr)) {
      av_dict_set(&options, "movflags", "+faststart", 0);
    }
    const int written = avformat_write_header(output, &options);
    av_dict_free(&options);
    check(written, "cannot write the header");
    headerWritten = true;
  }

  void startTrack(Track& track, const AVCodec* encoder, AVDictionary** options) {
    if ((output->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
      track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    check(avcodec_open2(track.codec, encoder, options), "cannot start the encoder");
    track.stream = checked(avformat_new_stream(output, nullptr), "stream");
    check(avcodec_parameters_from_context(track.stream->codecpar, track.codec), "stream");
    track.stream->time_base = track.codec->time_base;
    track.packet = checked(av_packet_alloc(), "packet");
    track.frame = checked(av_frame_alloc(), "frame");
  }

  void openVideo() {
    const AVCodec* encoder = findEncoder(codecs.videoEncoder);
    AVCodecContext* c = video.codec = checked(avcodec_alloc_context3(encoder), "encoder");
    c->width = format.width;
    c->height = format.height;
    c->time_base = AVRational{1, format.framesPerSecond};
    c->framerate = AVRational{format.framesPerSecond, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = format.framesPerSecond * 5;
    // yuvTables uses the BT.601 matrix in limited range; say so to players.
    c->colorspace = AVCOL_SPC_SMPTE170M;
    c->color_primaries = AVCOL_PRI_SMPTE170M;
    c->color_trc = AVCOL_TRC_SMPTE170M;
    c->color_range = AVCOL_RANGE_MPEG;
    if (encoder->id == AV_CODEC_ID_VP9) c->thread_count = vp9Threads;
    AVDictionary* options = videoEncoderOptions(encoder->id);
    startTrack(video, encoder, &options);
    av_dict_free(&options);
    AVFrame* f = video.frame;
    f->format = c->pix_fmt;
    f->width = c->width;
    f->height = c->height;
    check(av_frame_get_buffer(f, 0), "picture buffer");
    fillBlack(f);
  }

  static void fillBlack(AVFrame* f) {
    constexpr std::array<int, 3> black{16, 128, 128};
    for (std::size_t plane = 0; plane < 3; ++plane) {
      const int rows = plane == 0 ? f->height : (f->height + 1) / 2;
      std::memset(f->data[plane], black[plane],
                  static_cast<std::size_t>(f->linesize[plane]) * static_cast<std::size_t>(rows));
    }
  }

  void openAudio() {
    const AVCodec* encoder = findEncoder(codecs.audioEncoder);
    AVCodecContext* c = audio.codec = checked(avcodec_alloc_context3(encoder), "encoder");
    c->sample_rate = format.sampleRateHz;
    av_channel_layout_default(&c->ch_layout, 1);
    c->sample_fmt = encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    c->bit_rate = codecs.audioBitRate;
    c->time_base = AVRational{1, format.sampleRateHz};
    AVDictionary* options = nullptr;
    // The default AAC search is many times slower for no audible gain on a square-wave speaker.
    if (encoder->id == AV_CODEC_ID_AAC) av_dict_set(&options, "aac_coder", "fast", 0);
    startTrack(audio, encoder, &options);
    av_dict_free(&options);
    AVChannelLayout mono;
    av_channel_layout_default(&mono, 1);
    check(swr_alloc_set_opts2(&toAudio, &c->ch_layout, c->sample_fmt, c->sample_rate, &mono,
                              AV_SAMPLE_FMT_S16, format.sampleRateHz, 0, nullptr),
          "sound conversion");
    check(swr_init(toAudio), "sound conversion");
  }

  // Sends a frame (or, with nullptr, the end) and writes every packet the encoder has ready.
  void encode(Track& track, AVFrame* frame) {
    check(avcodec_send_frame(track.codec, frame), "cannot encode");
    for (;;) {
      const int received = avcodec_receive_packet(track.codec, track.packet);
      if (received == AVERROR(EAGAIN)) return;
      if (received < 0 && frame == nullptr) return;  // drained
      check(received, "cannot encode");
      av_packet_rescale_ts(track.packet, track.codec->time_base, track.stream->time_base);
      track.packet->stream_index = track.stream->index;
      check(av_interleaved_write_frame(output, track.packet), "cannot write");
    }
  }

  void sendPicture() {
    video.frame->pts = video.nextPts++;
    encode(video, video.frame);
  }

  YuvPlanes writablePicture() {
    check(av_frame_make_writable(video.frame), "picture buffer");
    YuvPlanes planes;
    for (std::size_t plane = 0; plane < 3; ++plane) {
      planes.data[plane] = video.frame->data[plane];
      planes.stride[plane] = video.frame->linesize[plane];
    }
    return planes;
  }

  // Whole encoder frames from the samples waiting; with flush, the rest as a short last one.
  void sendSamples(bool flush) {
    const auto frameSize =
        static_cast<std::size_t>(audio.codec->frame_size > 0 ? audio.codec->frame_size : 960);
    std::size_t used = 0;
    while (pendingSamples.size() - used >= frameSize || (flush && used < pendingSamples.size())) {
      const std::size_t count = std::min(frameSize, pendingSamples.size() - used);
      sendAudioFrame(pendingSamples.data() + used, static_cast<int>(count));
      used += count;
    }
    pendingSamples.erase(pendingSamples.begin(),
                         pendingSamples.begin() + static_cast<std::ptrdiff_t>(used));
  }

  void sendAudioFrame(const std::int16_t* samples, int count) {
    AVFrame* f = audio.frame;
    av_frame_unref(f);
    f->format = audio.codec->sample_fmt;
    f->sample_rate = audio.codec->sample_rate;
    f->nb_samples = count;
    check(av_channel_layout_copy(&f->ch_layout, &audio.codec->ch_layout), "sound buffer");
    check(av_frame_get_buffer(f, 0), "sound buffer");
    const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
    check(swr_convert(toAudio, f->data, count, &in, count), "sound conversion");
    f->pts = audio.nextPts;
    audio.nextPts += count;
    encode(audio, f);
  }
};

namespace {

// Runs a step of the writing; a failure names the file.
template <typename Step>
auto naming(const std::string& path, Step step) {
  try {
    return step();
  } catch (const VideoError& error) {
    throw VideoError("cannot write video file " + path + ": " + error.what());
  }
}

}  // namespace

VideoWriter::VideoWriter(const std::string& path, const VideoFormat& format) {
  naming(path, [&] {
    const std::optional<VideoContainer> container = videoContainerFor(path);
    if (!container) throw VideoError("the name ends in neither .mp4 nor .webm");
    impl_ = std::make_unique<Impl>(path, format,
                                   *container == VideoContainer::mp4 ? mp4Codecs : webmCodecs);
    impl_->open();
  });
}

VideoWriter::~VideoWriter() = default;

YuvPlanes VideoWriter::pictureToFill() {
  return naming(impl_->path, [&] { return impl_->writablePicture(); });
}

void VideoWriter::addPicture() {
  naming(impl_->path, [&] { impl_->sendPicture(); });
}

void VideoWriter::repeatPicture() { addPicture(); }

void VideoWriter::addSamples(std::span<const std::int16_t> samples) {
  naming(impl_->path, [&] {
    impl_->pendingSamples.insert(impl_->pendingSamples.end(), samples.begin(), samples.end());
    impl_->sendSamples(false);
  });
}

void VideoWriter::finish() {
  Impl& s = *impl_;
  naming(s.path, [&] {
    s.sendSamples(true);
    s.encode(s.video, nullptr);
    s.encode(s.audio, nullptr);
    check(av_write_trailer(s.output), "cannot finish");
    check(avio_closep(&s.output->pb), "cannot finish");
    s.file.putInPlace();
  });
}

std::int64_t VideoWriter::framesWritten() const { return impl_->video.nextPts; }

}  // namespace vex
