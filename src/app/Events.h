#pragma once

#include <functional>
#include <utility>

#include "app/Classes.h"

namespace tidewatch {

// An event: a reference to a handler, usually a method of an object. Calling
// an event that is not assigned does nothing. Handlers that give something
// back do so through an argument taken by reference.
template <class... Args>
class TEvent {
 public:
  TEvent() = default;
  template <class F>
  requires std::is_invocable_v<F&, Args...> &&
      (!std::is_same_v<std::decay_t<F>, TEvent>)TEvent(F handler)
      : handler_(std::move(handler)) {}

  template <class T>
  TEvent(T* object, void (T::*method)(Args...))
      : handler_(
            [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }) {}

  explicit operator bool() const { return static_cast<bool>(handler_); }

  void operator()(Args... args) const {
    if (handler_) handler_(std::forward<Args>(args)...);
  }

 private:
  std::function<void(Args...)> handler_;
};

using TNotifyEvent = TEvent<TObject*>;

}  // namespace tidewatch
