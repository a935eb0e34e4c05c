#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes RGBA bytes (top row first) as a PNG file. Returns false on failure.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int32_t width, int32_t height);
