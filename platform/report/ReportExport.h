#pragma once

// The report layer is a shared library that the module's report windows link.
#define KORVA_REPORT_EXPORT __attribute__((visibility("default")))
