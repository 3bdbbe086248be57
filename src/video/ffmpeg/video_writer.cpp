// The encoders and the container come from FFmpeg; this file only feeds them in order.
#include "video/ffmpeg/video_writer.h"

#include "video/ffmpeg/descriptor_io.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

// The fastest settings of each encoder, with the cheap gains kept: arithmetic coding and
// B-frames shrink H.264 by a sixth at almost no cost, and VP9's screen-content mode suits flat
// colours both faster and smaller. No deblocking keeps the pixels' edges clean. Without
// B-frames H.264 holds fewer pictures back, for the largest sizes; VP9 holds none back, which
// its realtime mode hardly uses and which saves a third of its memory.
AVDictionary* videoEncoderOptions(AVCodecID id, bool reorder) {
  AVDictionary* options = nullptr;
  if (id == AV_CODEC_ID_H264) {
    av_dict_set(&options, "preset", "ultrafast", 0);
    av_dict_set(&options, "x264-params", reorder ? "cabac=1:bframes=3" : "cabac=1:bframes=0", 0);
    av_dict_set(&options, "crf", "20", 0);
  } else {
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
    av_dict_set(&options, "tune-content", "screen", 0);
    av_dict_set(&options, "lag-in-frames", "0", 0);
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

void check(int code, const char* what) {
  if (code < 0) throw VideoError(std::string(what) + ": " + ffmpegMessage(code));
}

template <typename T>
T* checked(T* pointer, const char* what) {
  if (pointer == nullptr) throw VideoError(std::string(what) + ": out of memory");
  return pointer;
}

struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct CodecFree {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;

// The packet's contents moved into one of its own, to be kept.
Packet keptPacket(AVPacket* from) {
  Packet kept(checked(av_packet_alloc(), "packet"));
  av_packet_move_ref(kept.get(), from);
  return kept;
}

// Sends a frame (or, with nullptr, the end) and hands take every packet the encoder has ready.
void encode(AVCodecContext* codec, AVFrame* frame, AVPacket* packet,
            const std::function<void(AVPacket*)>& take) {
  check(avcodec_send_frame(codec, frame), "cannot encode");
  for (;;) {
    const int received = avcodec_receive_packet(codec, packet);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
    check(received, "cannot encode");
    take(packet);
  }
}

const AVCodec* findEncoder(const char* name) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(name);
  if (encoder == nullptr) throw VideoError(std::string("FFmpeg has no ") + name + " encoder");
  return encoder;
}

Codec openVideoCodec(const VideoFormat& format, const Codecs& codecs, bool globalHeader) {
  const AVCodec* encoder = findEncoder(codecs.videoEncoder);
  Codec codec(checked(avcodec_alloc_context3(encoder), "encoder"));
  AVCodecContext* c = codec.get();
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
  // Ranges encoded at once use the cores far better than one encoder's threads.
  c->thread_count = 1;
  if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = videoEncoderOptions(encoder->id, format.reorder);
  const int opened = avcodec_open2(c, encoder, &options);
  av_dict_free(&options);
  check(opened, "cannot start the encoder");
  return codec;
}

void fillBlack(AVFrame* f) {
  constexpr std::array<int, 3> black{16, 128, 128};
  for (std::size_t plane = 0; plane < 3; ++plane) {
    const int rows = plane == 0 ? f->height : (f->height + 1) / 2;
    std::memset(f->data[plane], black[plane],
                static_cast<std::size_t>(f->linesize[plane]) * static_cast<std::size_t>(rows));
  }
}

// Runs a step of the writing; a failure names the file.
template <typename Step>
auto naming(const std::string& path, Step step) {
  try {
    return step();
  } catch (const VideoError& error) {
    throw VideoError("cannot write video file " + path + ": " + error.what());
  }
}

// A range's own video encoder; its packets are kept, in the encoder's time base with the
// range's first picture at 0, until the range is joined.
class FfmpegRange : public RangeEncoder {
 public:
  FfmpegRange(const std::string& path, const VideoFormat& format, const Codecs& codecs,
              bool globalHeader)
      : path_(path) {
    naming(path_, [&] {
      codec_ = openVideoCodec(format, codecs, globalHeader);
      timeBase_ = codec_->time_base;
      packet_.reset(checked(av_packet_alloc(), "packet"));
      frame_.reset(checked(av_frame_alloc(), "frame"));
      AVFrame* f = frame_.get();
      f->format = codec_->pix_fmt;
      f->width = codec_->width;
      f->height = codec_->height;
      check(av_frame_get_buffer(f, 0), "picture buffer");
      fillBlack(f);
    });
  }

  YuvPlanes pictureToFill() override {
    return naming(path_, [&] {
      check(av_frame_make_writable(frame_.get()), "picture buffer");
      YuvPlanes planes;
      for (std::size_t plane = 0; plane < 3; ++plane) {
        planes.data[plane] = frame_->data[plane];
        planes.stride[plane] = frame_->linesize[plane];
      }
      return planes;
    });
  }

  void addPicture() override {
    naming(path_, [&] {
      frame_->pts = nextPts_++;
      encode(codec_.get(), frame_.get(), packet_.get(), keep());
    });
  }

  // The encoder's memory goes at once: only the packets wait to be joined.
  void finish() override {
    naming(path_, [&] { encode(codec_.get(), nullptr, packet_.get(), keep()); });
    codec_.reset();
    frame_.reset();
  }

  const AVCodecContext& codec() const { return *codec_; }
  AVRational timeBase() const { return timeBase_; }
  std::vector<Packet> takePackets() { return std::move(packets_); }

 private:
  std::function<void(AVPacket*)> keep() {
    return [this](AVPacket* packet) { packets_.push_back(keptPacket(packet)); };
  }

  std::string path_;
  Codec codec_;
  AVRational timeBase_{};
  Frame frame_;
  Packet packet_;
  std::int64_t nextPts_ = 0;
  std::vector<Packet> packets_;
};

class FfmpegEncoder : public VideoEncoder {
 public:
  FfmpegEncoder(int descriptor, const std::string& path, const VideoFormat& format,
                VideoContainer container);
  ~FfmpegEncoder() override;

  std::unique_ptr<RangeEncoder> openRange() override;
  void joinRange(RangeEncoder& range, std::int64_t firstPicture) override;
  void addSamples(std::span<const std::int16_t> samples) override;
  int finish() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct FfmpegEncoder::Impl {
  VideoFormat format;
  bool mp4;
  Codecs codecs;
  std::string path;
  DescriptorIo io;
  AVFormatContext* output = nullptr;
  AVStream* videoStream = nullptr;
  // The first range's encoder, opened with the file so its stream's parameters are known.
  std::unique_ptr<FfmpegRange> firstRange;
  std::mutex firstRangeTaken;
  Codec audio;
  AVStream* audioStream = nullptr;
  Frame audioFrame;
  Packet audioPacket;
  std::int64_t nextSamplePts = 0;
  SwrContext* toAudio = nullptr;
  std::vector<std::int16_t> pendingSamples;
  // Sound runs ahead of the ranges; its packets wait for the pictures of their time.
  std::deque<Packet> waitingSound;

  Impl(int descriptor, const std::string& shownPath, const VideoFormat& wanted,
       VideoContainer container)
      : format(wanted),
        mp4(container == VideoContainer::mp4),
        codecs(mp4 ? mp4Codecs : webmCodecs),
        path(shownPath),
        io{descriptor} {}

  ~Impl() {
    if (output != nullptr) freeIoContext(output->pb);
    avformat_free_context(output);
    swr_free(&toAudio);
  }

  bool globalHeader() const { return (output->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

  void open() {
    // Our own messages say what went wrong; the libraries' notes would only crowd them.
    av_log_set_level(AV_LOG_ERROR);
    const bool seekable = isSeekable(io.fd);
    if (mp4 && !seekable) {
      throw VideoError("an .mp4 needs a file it can go back in, not a pipe");
    }
    check(avformat_alloc_output_context2(&output, nullptr, codecs.muxer, path.c_str()),
          "cannot start the container");
    openVideo();
    openAudio();
    if (!attachDescriptorIo(output, io)) throw VideoError("output buffer: out of memory");
    AVDictionary* options = nullptr;
    // The index at the front, so the clip starts playing before it has all downloaded.
    if (mp4 && canReadBack(io.fd)) {
      av_dict_set(&options, "movflags", "+faststart", 0);
    }
    const int written = avformat_write_header(output, &options);
    av_dict_free(&options);
    checkWrite(written, "cannot write the header");
  }

  // A failure of the file itself is kept for finish(); only the encoders' own stop the run.
  void checkWrite(int code, const char* what) const {
    if (io.firstError == 0) check(code, what);
  }

  AVStream* newStream(const AVCodecContext& codec) {
    AVStream* stream = checked(avformat_new_stream(output, nullptr), "stream");
    check(avcodec_parameters_from_context(stream->codecpar, &codec), "stream");
    stream->time_base = codec.time_base;
    return stream;
  }

  void openVideo() {
    firstRange = std::make_unique<FfmpegRange>(path, format, codecs, globalHeader());
    videoStream = newStream(firstRange->codec());
  }

  std::unique_ptr<RangeEncoder> openRange() {
    {
      const std::lock_guard lock(firstRangeTaken);
      if (firstRange) return std::move(firstRange);
    }
    return std::make_unique<FfmpegRange>(path, format, codecs, globalHeader());
  }

  void write(AVPacket* packet, AVStream* stream) {
    packet->stream_index = stream->index;
    checkWrite(av_interleaved_write_frame(output, packet), "cannot write");
  }

  void joinRange(FfmpegRange& range, std::int64_t firstPicture) {
    const AVRational pictureTime = range.timeBase();
    for (const Packet& packet : range.takePackets()) {
      packet->pts += firstPicture;
      packet->dts += firstPicture;
      av_packet_rescale_ts(packet.get(), pictureTime, videoStream->time_base);
      writeSoundUntil(packet->dts, videoStream->time_base);
      write(packet.get(), videoStream);
    }
  }

  void writeSoundUntil(std::int64_t time, AVRational timeBase) {
    while (!waitingSound.empty() &&
           av_compare_ts(waitingSound.front()->dts, audioStream->time_base, time, timeBase) <= 0) {
      write(waitingSound.front().get(), audioStream);
      waitingSound.pop_front();
    }
  }

  int complete() {
    sendSamples(true);
    encode(audio.get(), nullptr, audioPacket.get(), keepSound());
    writeSoundUntil(INT64_MAX, AVRational{1, 1});
    checkWrite(av_write_trailer(output), "cannot finish");
    avio_flush(output->pb);
    return io.firstError;
  }

  void openAudio() {
    const AVCodec* encoder = findEncoder(codecs.audioEncoder);
    audio.reset(checked(avcodec_alloc_context3(encoder), "encoder"));
    AVCodecContext* c = audio.get();
    c->sample_rate = format.sampleRateHz;
    av_channel_layout_default(&c->ch_layout, 1);
    c->sample_fmt = encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    c->bit_rate = codecs.audioBitRate;
    c->time_base = AVRational{1, format.sampleRateHz};
    if (globalHeader()) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    // The default AAC search is many times slower for no audible gain on a square-wave speaker.
    if (encoder->id == AV_CODEC_ID_AAC) av_dict_set(&options, "aac_coder", "fast", 0);
    const int opened = avcodec_open2(c, encoder, &options);
    av_dict_free(&options);
    check(opened, "cannot start the encoder");
    audioStream = newStream(*c);
    audioPacket.reset(checked(av_packet_alloc(), "packet"));
    audioFrame.reset(checked(av_frame_alloc(), "frame"));
    AVChannelLayout mono;
    av_channel_layout_default(&mono, 1);
    check(swr_alloc_set_opts2(&toAudio, &c->ch_layout, c->sample_fmt, c->sample_rate, &mono,
                              AV_SAMPLE_FMT_S16, format.sampleRateHz, 0, nullptr),
          "sound conversion");
    check(swr_init(toAudio), "sound conversion");
  }

  std::function<void(AVPacket*)> keepSound() {
    return [this](AVPacket* packet) {
      av_packet_rescale_ts(packet, audio->time_base, audioStream->time_base);
      waitingSound.push_back(keptPacket(packet));
    };
  }

  // Whole encoder frames from the samples waiting; with flush, the rest as a short last one.
  void sendSamples(bool flush) {
    const auto frameSize =
        static_cast<std::size_t>(audio->frame_size > 0 ? audio->frame_size : 960);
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
    AVFrame* f = audioFrame.get();
    av_frame_unref(f);
    f->format = audio->sample_fmt;
    f->sample_rate = audio->sample_rate;
    f->nb_samples = count;
    check(av_channel_layout_copy(&f->ch_layout, &audio->ch_layout), "sound buffer");
    check(av_frame_get_buffer(f, 0), "sound buffer");
    const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
    check(swr_convert(toAudio, f->data, count, &in, count), "sound conversion");
    f->pts = nextSamplePts;
    nextSamplePts += count;
    encode(audio.get(), f, audioPacket.get(), keepSound());
  }
};

FfmpegEncoder::FfmpegEncoder(int descriptor, const std::string& path, const VideoFormat& format,
                             VideoContainer container) {
  naming(path, [&] {
    impl_ = std::make_unique<Impl>(descriptor, path, format, container);
    impl_->open();
  });
}

FfmpegEncoder::~FfmpegEncoder() = default;

std::unique_ptr<RangeEncoder> FfmpegEncoder::openRange() { return impl_->openRange(); }

void FfmpegEncoder::joinRange(RangeEncoder& range, std::int64_t firstPicture) {
  naming(impl_->path,
         [&] { impl_->joinRange(dynamic_cast<FfmpegRange&>(range), firstPicture); });
}

void FfmpegEncoder::addSamples(std::span<const std::int16_t> samples) {
  naming(impl_->path, [&] {
    impl_->pendingSamples.insert(impl_->pendingSamples.end(), samples.begin(), samples.end());
    impl_->sendSamples(false);
  });
}

int FfmpegEncoder::finish() {
  return naming(impl_->path, [&] { return impl_->complete(); });
}

}  // namespace

std::unique_ptr<VideoEncoder> openFfmpegEncoder(int descriptor, const std::string& path,
                                                const VideoFormat& format,
                                                VideoContainer container) {
  return std::make_unique<FfmpegEncoder>(descriptor, path, format, container);
}

}  // namespace vex
