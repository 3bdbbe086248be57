// The video files the program can write, by name: a room of its own, so that checking an
// option's file name needs neither the encoder's interface nor the module's loading.
#pragma once

#include <optional>
#include <string_view>

namespace vex {

enum class VideoContainer { mp4, webm };

// The container a file name asks for, by its extension (any case); nullopt for any other.
std::optional<VideoContainer> videoContainerFor(std::string_view path);

}  // namespace vex
