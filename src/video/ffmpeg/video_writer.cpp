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
#include <memory>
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

class FfmpegEncoder : public VideoEncoder {
 public:
  FfmpegEncoder(int descriptor, const std::string& path, const VideoFormat& format,
                VideoContainer container);
  ~FfmpegEncoder() override;

  YuvPlanes pictureToFill() override;
  void addPicture() override;
  void addSamples(std::span<const std::int16_t> samples) override;
  int finish() override;
  std::int64_t framesWritten() const override;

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
  Track video;
  Track audio;
  SwrContext* toAudio = nullptr;
  std::vector<std::int16_t> pendingSamples;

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

  int complete() {
    sendSamples(true);
    encode(video, nullptr);
    encode(audio, nullptr);
    checkWrite(av_write_trailer(output), "cannot finish");
    avio_flush(output->pb);
    return io.firstError;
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
      checkWrite(av_interleaved_write_frame(output, track.packet), "cannot write");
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

// Runs a step of the writing; a failure names the file.
template <typename Step>
auto naming(const std::string& path, Step step) {
  try {
    return step();
  } catch (const VideoError& error) {
    throw VideoError("cannot write video file " + path + ": " + error.what());
  }
}

FfmpegEncoder::FfmpegEncoder(int descriptor, const std::string& path, const VideoFormat& format,
                             VideoContainer container) {
  naming(path, [&] {
    impl_ = std::make_unique<Impl>(descriptor, path, format, container);
    impl_->open();
  });
}

FfmpegEncoder::~FfmpegEncoder() = default;

YuvPlanes FfmpegEncoder::pictureToFill() {
  return naming(impl_->path, [&] { return impl_->writablePicture(); });
}

void FfmpegEncoder::addPicture() {
  naming(impl_->path, [&] { impl_->sendPicture(); });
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

std::int64_t FfmpegEncoder::framesWritten() const { return impl_->video.nextPts; }

}  // namespace

std::unique_ptr<VideoEncoder> openFfmpegEncoder(int descriptor, const std::string& path,
                                                const VideoFormat& format,
                                                VideoContainer container) {
  return std::make_unique<FfmpegEncoder>(descriptor, path, format, container);
}

}  // namespace vex
