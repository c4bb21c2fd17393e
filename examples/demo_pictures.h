/* demo_pictures: PNG pictures of the views of an evaluated scene and an AVI video, for the example host. */
#ifndef DEMO_PICTURES_H
#define DEMO_PICTURES_H

/* Paints the current simulation at each display time (s) into an in-memory window of 640 x 480 pixels:
 * the 3D view from an oblique camera, and the top view from straight above the point (x, y); writes
 * <folder>/crash_3d_<n>.png and <folder>/crash_top_<n>.png for n = 1 .. count. Returns the number of
 * files written. */
int WriteViewPictures(const char* folder, const double* times, int count, double x, double y);

/* Records the 3D view following the body over the evaluated interval as <folder>/crash.avi (240 x 180
 * pixels, 30 frames per second, real time), with the body named "car B" and its speed in the overlay. Returns the number of
 * frames written, 0 when the recording could not start. */
int WriteFollowVideo(const char* folder, int bodyId);

#endif
