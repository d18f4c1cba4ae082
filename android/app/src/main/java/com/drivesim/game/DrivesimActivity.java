package com.drivesim.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, loading SDL2 and the game (libmain.so, from app/jni). */
public class DrivesimActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
