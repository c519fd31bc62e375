/* Windows language and sublanguage numbers of the two libraries; the cross toolchain ships no
   Windows headers, so they are defined here. */
#ifndef PENDREL_LANGUAGES_H
#define PENDREL_LANGUAGES_H
#define LANG_ENGLISH 0x09
#define SUBLANG_ENGLISH_US 0x01
#define LANG_GERMAN 0x07
#define SUBLANG_GERMAN 0x01
#endif
