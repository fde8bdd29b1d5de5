// Where text sits in its box: the row (upper, middle, lower) and the column
// (left, centre, right). Labels store it; the text layout places lines by it.
#pragma once

namespace morva {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

}  // namespace morva
