#pragma once
// Keeps a repeating error from piling up boxes: while the box of one report is open, the same report
// from the same source is not shown again. Once the box is closed the next one shows as usual.
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace clicker {

class ReportGate {
public:
    // True, and the report counts as open, when no identical report of this source is open.
    bool open(std::string_view source, std::string_view message);
    void close(std::string_view source, std::string_view message);

private:
    std::set<std::pair<std::string, std::string>> m_open;
};

}  // namespace clicker
