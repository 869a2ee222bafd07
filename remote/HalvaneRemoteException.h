#pragma once
// The remote-configuration library's own error: raised when it is not set up.
#include <stdexcept>
#include <string>

namespace remote {

class HalvaneRemoteException : public std::runtime_error {
public:
    explicit HalvaneRemoteException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace remote
