#pragma once
// A type's name as written in the source ("game::Splash"), for log lines and errors.
#include <string>
#include <typeinfo>

namespace engine {

// The demangled form of a compiler's type name (type_info::name, type_index::name); the
// name as given when it cannot be demangled.
std::string TypeName(const char* mangled);
inline std::string TypeName(const std::type_info& type) { return TypeName(type.name()); }

}  // namespace engine
