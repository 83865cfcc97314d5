// The one way our services report a failure: an operation that can fail returns a Result, which
// holds either the value it made or the failure that stopped it, and a completion handler that
// answers later is handed one.
//
// - A failure carries a message for people, naming what failed and why (the path, the field, the
//   reason). Messages are the service's own: they reach users and logs as they are.
// - A service whose callers branch on the kind of failure declares its own enum and returns
//   `Result<T, ItsCode>`; each failure then carries one of its codes. Without a code enum a
//   result carries the message alone.
// - `Result<void>` reports success or failure only; `return {};` is success.
// - Nothing here throws. Reading the value of a failure, or the failure of a success, is a
//   programming error: it stops the process with a message rather than being reported.
// - Results are [[nodiscard]]; a caller that means to ignore a failure says so with `(void)`.
// - A failure a caller meets in normal use (a file missing, a device refusing, input it cannot
//   read) is a failed Result, never an exception. Exceptions of the libraries we call are caught
//   where they are called and turned into a failure there.
// - Three parsers unwind a deep parse with an exception of their own, caught at their entry point
//   in the same file and returned as a failure: the script-command parser (`host/Command.cpp`),
//   the device profile reader (`platform/device/DeviceProfile.cpp`) and the HEIF box editor
//   (`platform/imaging/HeifBoxEditor.cpp`). None of those exceptions leaves its file.
// - A call that no correct caller makes (an argument outside what the function takes, the wrong
//   thread or queue, a resource missing from the build) throws a standard exception
//   (std::invalid_argument, std::logic_error, std::out_of_range, std::runtime_error): a
//   programming error, not a failure to report.
//
//     foundation::Result<Bytes> read(const Path& path) {
//         if (!open) return foundation::fail("cannot open " + path.string());
//         return bytes;
//     }
//     auto bytes = read(path);
//     if (!bytes) log(bytes.error());
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace foundation {

// The code of a failure whose service declares none.
enum class NoCode {};

template <typename Code = NoCode>
struct Failure {
    static_assert(std::is_enum_v<Code>, "a failure's code is an enum of its service");
    std::string message;
    Code code{};
};

inline Failure<> fail(std::string message) { return Failure<>{std::move(message)}; }

template <typename Code>
Failure<Code> fail(Code code, std::string message) {
    return Failure<Code>{std::move(message), code};
}

namespace result_detail {

[[noreturn]] inline void misuse(const char* what) {
    std::fprintf(stderr, "Result: %s\n", what);
    std::abort();
}

}  // namespace result_detail

template <typename T, typename Code = NoCode>
class [[nodiscard]] Result {
public:
    using Value = T;

    Result(const T& value) : storage_(std::in_place_index<0>, value) {}
    Result(T&& value) : storage_(std::in_place_index<0>, std::move(value)) {}
    // Any value a T can be made from (a string literal for a std::string, a derived pointer).
    template <typename U,
              typename = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                          !std::is_same_v<std::decay_t<U>, T> &&
                                          !std::is_same_v<std::decay_t<U>, Result> &&
                                          !std::is_same_v<std::decay_t<U>, Failure<Code>>>>
    Result(U&& value) : storage_(std::in_place_index<0>, T(std::forward<U>(value))) {}
    Result(Failure<Code> failure) : storage_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return storage_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return *get(); }
    const T& value() const& { return *get(); }
    T&& value() && { return std::move(*get()); }
    T& operator*() & { return *get(); }
    const T& operator*() const& { return *get(); }
    T&& operator*() && { return std::move(*get()); }
    T* operator->() { return get(); }
    const T* operator->() const { return get(); }

    // The value, or `fallback` for a failure.
    template <typename U>
    T valueOr(U&& fallback) const& {
        return ok() ? std::get<0>(storage_) : static_cast<T>(std::forward<U>(fallback));
    }
    template <typename U>
    T valueOr(U&& fallback) && {
        return ok() ? std::move(std::get<0>(storage_)) : static_cast<T>(std::forward<U>(fallback));
    }
    // The value when there is one; a failure is set aside.
    std::optional<T> optional() const& { return ok() ? std::optional<T>(std::get<0>(storage_)) : std::nullopt; }
    std::optional<T> optional() && {
        return ok() ? std::optional<T>(std::move(std::get<0>(storage_))) : std::nullopt;
    }

    const Failure<Code>& failure() const {
        if (ok()) result_detail::misuse("the failure of a success was read");
        return std::get<1>(storage_);
    }
    const std::string& error() const { return failure().message; }
    Code code() const { return failure().code; }

    // A result equals a value only when it holds an equal one.
    friend bool operator==(const Result& result, const T& value) { return result.ok() && *result == value; }

private:
    T* get() {
        if (!ok()) result_detail::misuse("the value of a failure was read");
        return &std::get<0>(storage_);
    }
    const T* get() const {
        if (!ok()) result_detail::misuse("the value of a failure was read");
        return &std::get<0>(storage_);
    }

    std::variant<T, Failure<Code>> storage_;
};

template <typename Code>
class [[nodiscard]] Result<void, Code> {
public:
    using Value = void;

    Result() = default;
    Result(Failure<Code> failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }

    const Failure<Code>& failure() const {
        if (ok()) result_detail::misuse("the failure of a success was read");
        return *failure_;
    }
    const std::string& error() const { return failure().message; }
    Code code() const { return failure().code; }

private:
    std::optional<Failure<Code>> failure_;
};

}  // namespace foundation
