#pragma once
// The advertising library's own error: raised when its settings record is missing.
#include <stdexcept>
#include <string>

namespace ads {

class HalvaneAdsException : public std::runtime_error {
public:
    explicit HalvaneAdsException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ads
