#pragma once

// The user-interface plumbing is one shared library that the host and the module both link, so that
// the module's application object, message service and language dispatcher are one object each.
#if defined(KORVA_UI_BUILD)
#define KORVA_UI_EXPORT __attribute__((visibility("default")))
#else
#define KORVA_UI_EXPORT __attribute__((visibility("default")))
#endif
