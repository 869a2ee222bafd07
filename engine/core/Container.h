#pragma once
// Dependency-injection container: each interface is bound to one shared instance for
// the life of the container. Components get their `Construct(...)` called with
// resolved services before `Awake`.
#include <functional>
#include "engine/core/TypeName.h"
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class ContainerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

class Container {
public:
    // Binds I to an existing instance.
    template <class I>
    void BindInstance(std::shared_ptr<I> instance) {
        if (!instance) throw ContainerError(std::string("null instance bound for ") + TypeName(typeid(I)));
        Entry& e = Add(typeid(I));
        e.instance = std::static_pointer_cast<void>(instance);
    }

    // Binds I to one instance made by `factory` on first resolve (or by ResolveAll).
    template <class I>
    void BindSingle(std::function<std::shared_ptr<I>(Container&)> factory) {
        Entry& e = Add(typeid(I));
        e.factory = [f = std::move(factory)](Container& c) { return std::static_pointer_cast<void>(f(c)); };
    }

    // Binds I to one default-constructed Impl, made on first resolve.
    template <class I, class Impl>
    void BindSingle() {
        BindSingle<I>([](Container&) { return std::static_pointer_cast<I>(std::make_shared<Impl>()); });
    }

    template <class I>
    bool IsBound() const {
        return _entries.count(typeid(I)) > 0;
    }

    // The shared instance for I; throws ContainerError when unbound or on a cycle.
    template <class I>
    std::shared_ptr<I> Resolve() {
        auto it = _entries.find(typeid(I));
        if (it == _entries.end()) throw ContainerError(std::string("no binding for ") + TypeName(typeid(I)));
        return std::static_pointer_cast<I>(Materialise(it->second, typeid(I).name()));
    }

    template <class I>
    std::shared_ptr<I> TryResolve() {
        return IsBound<I>() ? Resolve<I>() : nullptr;
    }

    // Builds every lazy binding now, in binding order.
    void ResolveAll();

    // Calls obj.Construct(...) with each parameter resolved: a parameter of type
    // std::shared_ptr<X> or X& receives the instance bound to X.
    template <class T>
    void Inject(T& obj) {
        if constexpr (requires { &T::Construct; }) InjectVia(obj, &T::Construct);
    }

    size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>(Container&)> factory;
        bool building = false;
    };

    Entry& Add(std::type_index t) {
        auto [it, fresh] = _entries.try_emplace(t);
        if (!fresh) throw ContainerError(std::string("interface bound twice: ") + TypeName(t.name()));
        _order.push_back(t);
        return it->second;
    }
    // `type` is the compiler's name of the interface, demangled only for an error.
    std::shared_ptr<void> Materialise(Entry& e, const char* type);

    template <class P>
    decltype(auto) ResolveParam() {
        using D = std::remove_cvref_t<P>;
        if constexpr (IsSharedPtr<D>::value) {
            return Resolve<std::remove_const_t<typename D::element_type>>();
        } else if constexpr (std::is_lvalue_reference_v<P>) {
            return static_cast<P>(*Resolve<D>());
        } else {
            static_assert(sizeof(P) == 0, "Construct parameters are std::shared_ptr<I> or I&");
        }
    }

    template <class T, class C, class... Args>
    void InjectVia(T& obj, void (C::*fn)(Args...)) {
        (static_cast<C&>(obj).*fn)(ResolveParam<Args>()...);
    }

    std::unordered_map<std::type_index, Entry> _entries;
    std::vector<std::type_index> _order;
};

}  // namespace engine
