#pragma once

#include <QPixmap>
#include <QSize>

namespace korva::errors {

//! The error dialog's own artwork, painted in code so that it scales with the screen: the
//! background of the whole dialog and the icon above the message.
class ErrorArtwork {
public:
    //! White, with a navy panel down the left side, a thin frame and a rule above the button row.
    static QPixmap background(QSize size, qreal devicePixelRatio);
    //! A red warning sign with a white exclamation mark, on a transparent ground.
    static QPixmap icon(QSize size, qreal devicePixelRatio);
};

} // namespace korva::errors
