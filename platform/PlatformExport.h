// PLAT_API marks what libnxplatform.so exports to the libraries and hosts that link it.
#pragma once

#define PLAT_API __attribute__((visibility("default")))
