#include "frontend/program/video_ranges.h"

namespace vex {
namespace {

// Raised in a worker waiting for pictures when the workers stop.
struct Stopped {};

constexpr std::chrono::milliseconds waitingCallInterval{250};

}  // namespace

struct VideoRanges::Range {
  std::int64_t firstPicture = 0;
  std::vector<std::shared_ptr<const IndexedPicture>> pictures;
  bool closed = false;  // no more pictures come
  bool done = false;    // encoded, or failed
  std::exception_ptr failure;
  std::unique_ptr<RangeEncoder> encoder;
};

VideoRanges::VideoRanges(VideoEncoder& encoder, const VideoFormat& format, int workers,
                         int rangePictures)
    : encoder_(encoder),
      format_(format),
      rangePictures_(static_cast<std::size_t>(rangePictures)),
      inFlightLimit_(static_cast<std::size_t>(workers) + 1) {
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

VideoRanges::~VideoRanges() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void VideoRanges::work() {
  VideoScaler scaler(format_.width, format_.height);
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    const std::shared_ptr<Range> range = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    try {
      encodeRange(*range, scaler);
    } catch (...) {
      range->failure = std::current_exception();
    }
    lock.lock();
    range->done = true;
    changed_.notify_all();
  }
}

// The range's picture at index once it is there; nullptr when the range ends before it.
std::shared_ptr<const IndexedPicture> VideoRanges::nextPicture(Range& range, std::size_t index) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return stopping_ || range.closed || index < range.pictures.size(); });
  if (stopping_) throw Stopped{};
  if (index >= range.pictures.size()) return nullptr;
  // Let go of the page as soon as it is used; a repeat keeps it through last.
  return std::move(range.pictures[index]);
}

void VideoRanges::encodeRange(Range& range, VideoScaler& scaler) {
  std::unique_ptr<RangeEncoder> encoder = encoder_.openRange();
  std::shared_ptr<const IndexedPicture> last;
  for (std::size_t index = 0;; ++index) {
    std::shared_ptr<const IndexedPicture> picture = nextPicture(range, index);
    if (!picture) break;
    // The range's encoder starts black, so its first picture is always scaled.
    if (picture != last) scaler.scale(*picture, encoder->pictureToFill());
    encoder->addPicture();
    last = std::move(picture);
  }
  encoder->finish();
  range.encoder = std::move(encoder);
}

void VideoRanges::closeRange() {
  if (!filling_) return;
  {
    const std::lock_guard lock(mutex_);
    filling_->closed = true;
  }
  changed_.notify_all();
  filling_.reset();
}

// Joins the oldest ranges that are done, and waits for more until at most keepAtMost are left.
void VideoRanges::joinReady(std::unique_lock<std::mutex>& lock, std::size_t keepAtMost,
                            const std::function<void()>& whileWaiting) {
  for (;;) {
    while (!ranges_.empty() && ranges_.front()->done) {
      const std::shared_ptr<Range> oldest = ranges_.front();
      ranges_.pop_front();
      if (oldest->failure) std::rethrow_exception(oldest->failure);
      lock.unlock();
      encoder_.joinRange(*oldest->encoder, oldest->firstPicture);
      lock.lock();
    }
    if (ranges_.size() <= keepAtMost) return;
    if (!whileWaiting) {
      changed_.wait(lock);
    } else if (changed_.wait_for(lock, waitingCallInterval) == std::cv_status::timeout) {
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  }
}

void VideoRanges::add(std::shared_ptr<const IndexedPicture> picture) {
  if (filling_ && filling_->pictures.size() >= rangePictures_) closeRange();
  std::unique_lock lock(mutex_);
  if (!filling_) {
    joinReady(lock, inFlightLimit_ - 1);
    filling_ = std::make_shared<Range>();
    filling_->firstPicture = picturesAdded_;
    filling_->pictures.reserve(rangePictures_);
    ranges_.push_back(filling_);
    waiting_.push_back(filling_);
  }
  filling_->pictures.push_back(std::move(picture));
  ++picturesAdded_;
  lock.unlock();
  changed_.notify_all();
}

void VideoRanges::finish(const std::function<void()>& whileWaiting) {
  closeRange();
  std::unique_lock lock(mutex_);
  joinReady(lock, 0, whileWaiting);
}

}  // namespace vex
