#pragma once

#include <QByteArray>

namespace korva::server {

//! The demo head office's logo: a small 24-bit Windows bitmap drawn in code, so that the server
//! needs no image files and no QtGui.
class DemoLogo {
public:
    static QByteArray bitmap();
};

} // namespace korva::server
