#pragma once

#include <QDateTime>
#include <QString>

namespace korva::server {

//! Dates live in the stand-in as text "YYYY-MM-DD HH:MM:SS" in columns declared DATE, so that they
//! compare and sort as dates do.
QString dateToText(const QDateTime& value);
//! Reads "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"; an invalid QDateTime for anything else.
QDateTime dateFromText(const QString& text);

} // namespace korva::server
