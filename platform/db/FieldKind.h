#pragma once

namespace korva::db {

//! What a field holds. Numbers are doubles, dates are date-times, large objects are byte arrays.
enum class FieldKind { Number, DateTime, Text, LargeObject };

} // namespace korva::db
