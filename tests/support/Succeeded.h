#pragma once
// For tests that check a failure's message after the call that failed: keeps the message of a
// result's failure in `error` (nothing for a success) and answers whether it succeeded.

#include <string>

namespace test_support {

template <typename Result>
bool succeeded(const Result& result, std::string& error) {
    error = result ? std::string() : result.error();
    return result.ok();
}

}  // namespace test_support
