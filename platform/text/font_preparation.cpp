#include "platform/text/font_preparation.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace win {

namespace {

std::mutex& PreparationMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_future<void>& Preparation() {
  static std::shared_future<void> preparation;
  return preparation;
}

}  // namespace

void PrepareFontsInBackground() {
  std::lock_guard lock(PreparationMutex());
  if (!Preparation().valid())
    Preparation() = std::async(std::launch::async, [] { FcInit(); }).share();
}

namespace detail::text {

void WaitForFontPreparation() {
  std::shared_future<void> preparation;
  {
    std::lock_guard lock(PreparationMutex());
    preparation = Preparation();
  }
  if (preparation.valid())
    preparation.wait();
}

}  // namespace detail::text

}  // namespace win
