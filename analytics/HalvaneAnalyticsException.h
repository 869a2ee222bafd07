#pragma once
// The analytics library's own error: raised when it is not set up (no settings record).
#include <stdexcept>
#include <string>

namespace analytics {

class HalvaneAnalyticsException : public std::runtime_error {
public:
    explicit HalvaneAnalyticsException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace analytics
