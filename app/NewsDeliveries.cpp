#include "app/NewsDeliveries.h"

#include <utility>

TNewsDelivery::TNewsDelivery(TPost post) : post_(std::move(post)) {}

TNewsHandOver TNewsDelivery::HandOver() const {
  // The loader's thread touches only the post routine and a weak reference;
  // the state is reached on the main thread, where it also changes.
  return [post = post_, weak = std::weak_ptr<TState>(state_)](const std::string& error,
                                                              TNewsArticles articles) {
    post([weak, error, articles = std::move(articles)]() mutable {
      const std::shared_ptr<TState> state = weak.lock();
      if (state && state->receiver) state->receiver(error, std::move(articles));
    });
  };
}
