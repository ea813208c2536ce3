#pragma once

// What an image source is for. It never changes the stored value; it decides the
// empty preview ("symbol:photo" for banner and background), the URL tab's warning
// about the icon service's 512-pixel scaling (banner and background) and whether
// the drop zone fits uploads into 512 by 512 (icon only).
enum class IconImageRole { icon, banner, background };
