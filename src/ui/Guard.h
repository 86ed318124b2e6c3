// Event handlers reach Qt only through guard(): no exception crosses the event loop.
#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "db/Abort.h"

class QObject;

namespace ui {

// An exception that escaped an event handler: the silent abort is dropped; anything else goes to
// the library application's exception hook, or to the default error box when there is no hook
// (or no application object). Never throws.
void handleException(std::exception_ptr error, QObject* sender = nullptr);

// Wraps a handler for QObject::connect. The signal's arguments are passed on when the handler
// takes them; a handler without parameters may be connected to any signal.
template <class Handler>
auto guard(Handler handler, QObject* sender = nullptr) {
    return [handler = std::move(handler), sender](auto&&... args) mutable {
        try {
            if constexpr (std::is_invocable_v<Handler&, decltype(args)...>)
                std::invoke(handler, std::forward<decltype(args)>(args)...);
            else
                std::invoke(handler);
        } catch (const db::Abort&) {
        } catch (...) {
            handleException(std::current_exception(), sender);
        }
    };
}

}  // namespace ui
