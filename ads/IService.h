#pragma once
// Marks the library's services (nothing to implement).
namespace ads {

class IService {
public:
    virtual ~IService() = default;
};

}  // namespace ads
