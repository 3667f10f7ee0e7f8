# The Debian packages the game needs, sourced by the other scripts.
# To build and play:
PILVIKIT_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-translations-l10n
    libxcb1-dev libsdl2-mixer-dev libjack-jackd2-dev libasound2-dev
    fonts-paratype
)
# To run the tests as well: GoogleTest, clang-format for the style check, a real X server with
# a window manager for the end-to-end tests, a Wayland compositor with XWayland and Qt's
# Wayland plugin to play a Wayland desktop, and fontconfig's tools and DejaVu fonts to play a
# machine without the layout font.
PILVIKIT_TEST_PACKAGES=(
    libgtest-dev libgmock-dev clang-format
    xvfb xauth openbox xdotool x11-utils imagemagick python3
    mutter xwayland qt6-wayland dbus-daemon
    fontconfig fonts-dejavu-core
)
