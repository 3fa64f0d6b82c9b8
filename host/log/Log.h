#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One free-form line per event worth telling a developer about. The default sink writes to
// stderr; tests swap in a capture to check that bad input was reported.
namespace logging {

using Sink = std::function<void(std::string_view line)>;

void Write(std::string_view line);

// Installs a sink and returns the previous one; an empty sink restores stderr.
Sink SetSink(Sink sink);

// Collects every line written while it lives, then puts the previous sink back.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    // Lines containing the given fragment.
    int Count(std::string_view fragment) const;
    void Clear() { lines.clear(); }

  private:
    std::vector<std::string> lines;
    Sink previous;
};

}  // namespace logging
