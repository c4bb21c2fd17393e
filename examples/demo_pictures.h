/* demo_pictures: PNG pictures of the 3D view of an evaluated scene, for the example host. */
#ifndef DEMO_PICTURES_H
#define DEMO_PICTURES_H

/* Paints the 3D view of the current simulation at each display time (s) into an in-memory window of
 * 640 x 480 pixels, from an oblique camera and from straight above the point (x, y), and writes
 * <folder>/crash_3d_<n>.png and <folder>/crash_top_<n>.png for n = 1 .. count. Returns the number of
 * files written. */
int WriteViewPictures(const char* folder, const double* times, int count, double x, double y);

#endif
