#pragma once

#include "platform/ui/MessageService.h"

#include <gtest/gtest.h>

namespace korva::ui::test {

//! A message box that the test did not script fails the running test, even when the exception that
//! the service throws ends in an exception handler.
inline void reportScriptFailuresToGTest() {
    MessageService::instance().setScriptFailureHandler(
        [](const QString& description) { ADD_FAILURE() << description.toStdString(); });
}

} // namespace korva::ui::test
