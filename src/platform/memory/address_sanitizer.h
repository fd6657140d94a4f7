// Whether this build runs under AddressSanitizer. The engine's own pools hand out memory the
// sanitizer cannot watch slot by slot, so under it they step aside for the plain heap, and a use
// after free or an overrun is still caught where it happens.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define GF_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GF_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef GF_ADDRESS_SANITIZER
#define GF_ADDRESS_SANITIZER 0
#endif
