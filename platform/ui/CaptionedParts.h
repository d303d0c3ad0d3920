#pragma once

#include "UiExport.h"

#include <QString>

namespace korva::ui {

//! A component whose texts are not a single caption: a grid view with the captions of its columns
//! (found by the field each shows) and of its bands (by position). A LanguageTable translates these
//! parts through this interface, so that the language layer needs no knowledge of the grids.
class KORVA_UI_EXPORT CaptionedParts {
public:
    //! Gives every column that shows the field this caption; a field no column shows is ignored.
    virtual void setColumnCaption(const QString& fieldName, const QString& caption) = 0;
    //! Gives the band at this position (counting from 0) this caption; a band that does not exist
    //! is ignored.
    virtual void setBandCaption(int band, const QString& caption) = 0;

protected:
    CaptionedParts() = default;
    CaptionedParts(const CaptionedParts&) = default;
    CaptionedParts& operator=(const CaptionedParts&) = default;
    virtual ~CaptionedParts();
};

} // namespace korva::ui
