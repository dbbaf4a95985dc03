#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace webservice {

// The file below `root` that a decoded URL path names: only a regular file that stays inside the
// root after every link is resolved; no "." or ".." segment, no empty segment, no NUL, no backslash.
std::optional<std::filesystem::path> ResolveUnder(const std::filesystem::path& root,
                                                  const std::string& url_path);

// The whole file; throws std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);

// The media type of a served file by its extension, `fallback` for others.
std::string ContentTypeOf(const std::filesystem::path& file, const std::string& fallback);

} // namespace webservice
