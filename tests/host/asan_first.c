/* Preloaded into the host beside the AddressSanitizer runtime when the plug-in
   is built with the sanitizers. A preloaded runtime is set up only by its own
   constructor, which the loader runs after those of the host's libraries; when
   one of those allocates first, the runtime sets itself up inside that call.
   Ardour's libraries reach that from bindtextdomain (libgpg-error's
   constructor), which holds glibc's gettext lock, and the set-up's own gettext
   call then unlocks it a second time: the count goes negative and the host
   hangs at its next translation or locale call. Linked with -z initfirst, this
   constructor runs before every other one and sets the runtime up first. */
void __asan_init (void);

__attribute__ ((constructor)) static void setUpSanitizerFirst (void)
{
    __asan_init();
}
