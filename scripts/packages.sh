# The Debian packages the game needs, sourced by the other scripts.
# To build and play:
PILVIKIT_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-translations-l10n
    libxcb1-dev libsdl2-mixer-dev libjack-jackd2-dev libasound2-dev
    fonts-paratype
)
# To run the tests as well: GoogleTest, and a real X server with a window manager for the
# end-to-end tests.
PILVIKIT_TEST_PACKAGES=(
    libgtest-dev libgmock-dev
    xvfb xauth openbox xdotool x11-utils imagemagick python3
)
