// Network services of the interface layer: the HTTP object, asynchronous downloads, the
// connectivity question and the URL cache.
#pragma once

#include "platform/net/async_download.h"
#include "platform/net/connectivity.h"
#include "platform/net/http_settings.h"
#include "platform/net/xml_http.h"
