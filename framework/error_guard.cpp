#include "framework/error_guard.h"

#include <new>

#include "framework/utf8.h"

namespace framework {

RuntimeError CurrentError() {
  try {
    throw;
  } catch (const RuntimeError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return RuntimeError(kErrOutOfMemory);
  } catch (const std::exception& error) {
    return RuntimeError(kErrInternal, {}, FromUtf8(error.what()));
  } catch (...) {
    return RuntimeError(kErrInternal);
  }
}

}  // namespace framework
