// A video's pictures encoded as ranges at once: each range of videoRangePictures starts on a
// keyframe and goes to the next free worker, which scales and encodes it on its own thread;
// the finished ranges are joined into the file in order, on the caller's thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "video/video_encoder.h"
#include "video/video_scaler.h"

namespace vex {

class VideoRanges {
 public:
  // Workers from 1 up; a range holds rangePictures pictures (the last may hold fewer).
  VideoRanges(VideoEncoder& encoder, const VideoFormat& format, int workers, int rangePictures);
  ~VideoRanges();  // stops the workers; ranges not joined are dropped
  VideoRanges(const VideoRanges&) = delete;
  VideoRanges& operator=(const VideoRanges&) = delete;

  // The next picture (the same pointer again repeats the last picture without scaling it). It
  // waits while as many ranges as workers, and one more, are not yet joined. Raises a
  // worker's error (VideoError) once it is joined.
  void add(std::shared_ptr<const IndexedPicture> picture);
  // Every picture encoded and joined; while it waits, whileWaiting (when set) is called a few
  // times a second.
  void finish(const std::function<void()>& whileWaiting = {});

 private:
  struct Range;
  void work();
  void encodeRange(Range& range, VideoScaler& scaler);
  std::shared_ptr<const IndexedPicture> nextPicture(Range& range, std::size_t index);
  void closeRange();
  void joinReady(std::unique_lock<std::mutex>& lock, std::size_t keepAtMost,
                 const std::function<void()>& whileWaiting = {});

  VideoEncoder& encoder_;
  VideoFormat format_;
  std::size_t rangePictures_;
  std::size_t inFlightLimit_;
  std::int64_t picturesAdded_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Range>> ranges_;   // not yet joined, oldest first
  std::deque<std::shared_ptr<Range>> waiting_;  // not yet taken by a worker
  std::shared_ptr<Range> filling_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;  // last: they start once the rest is ready
};

}  // namespace vex
