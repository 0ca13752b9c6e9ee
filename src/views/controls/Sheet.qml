import QtQuick
import Ovri

// A larger modal card laid over the window (the share sheet): the dialog card's frame and entrance,
// 520 wide, radius 22, a deeper shadow.
DialogCard {
    width: 520
    cardRadius: 22
    shadowBlur: 44
    shadowOffset: 18
}
