#include "clicker/report_gate.h"

namespace clicker {

bool ReportGate::open(std::string_view source, std::string_view message) {
    return m_open.emplace(std::string(source), std::string(message)).second;
}

void ReportGate::close(std::string_view source, std::string_view message) {
    m_open.erase({std::string(source), std::string(message)});
}

}  // namespace clicker
