/**
 * What drawing is made of: fonts named as Java names them and their
 * {@code TextMetrics}, colour texts, {@code Canvas} pixels, the look of the
 * controls ({@code ControlLook}) and a small PNG writer.
 */
package tvk.paint;
