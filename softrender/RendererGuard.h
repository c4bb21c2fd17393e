// RendererGuard: the one guard around each renderer operation, so that nothing thrown reaches nadrix.
#pragma once

#include <exception>
#include <utility>

#include "geometry/Log.h"

// Runs the body and returns its result; anything thrown is logged with the operation's name and gives
// the neutral value.
template <class Result, class Body>
Result RendererGuard(const wchar_t* operation, Result neutral, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        Log(L"... SoftwareRenderer::%ls failed <%s>", operation, error.what());
    } catch (...) {
        Log(L"... SoftwareRenderer::%ls failed", operation);
    }
    return neutral;
}

template <class Body>
void RendererGuard(const wchar_t* operation, Body&& body) noexcept {
    RendererGuard(operation, 0, [&] {
        std::forward<Body>(body)();
        return 0;
    });
}
