# What the Debian package carries besides the application: sra-table, the manual pages, the
# copyright and changelog a distribution asks for, and the CPack settings that build the .deb.
install(TARGETS sra-table RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# As Debian's own packaging does, the installed programs lose the compiler's .comment and the .note
# sections they do not need; CPack strips the symbols.
find_program(SAW_OBJCOPY NAMES objcopy)
if(SAW_OBJCOPY)
    install(CODE "
        foreach(program stereo-aufnahmewinkel sra-table)
            set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
            if(EXISTS \"\${file}\")
                execute_process(COMMAND ${SAW_OBJCOPY} --remove-section=.comment --remove-section=.note \"\${file}\")
            endif()
        endforeach()")
endif()

# Manual pages are installed compressed, without a time stamp in the gzip header, so that two
# builds of the same source give the same package.
set(SAW_MAN_PAGES stereo-aufnahmewinkel.1 sra-table.1)
foreach(page ${SAW_MAN_PAGES})
    add_custom_command(
        OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
        COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/man/${page} > ${PROJECT_BINARY_DIR}/man/${page}.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/man/${page}
        COMMENT "Compressing the manual page ${page}")
    list(APPEND SAW_MAN_PAGES_GZ ${PROJECT_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(saw_man_pages ALL DEPENDS ${SAW_MAN_PAGES_GZ})
install(FILES ${SAW_MAN_PAGES_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A distribution wants the licence and the history beside the package's documentation. The package
# is native, so its Debian changelog is changelog.gz, not changelog.Debian.gz.
set(SAW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/stereo-aufnahmewinkel)
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
    COMMENT "Compressing the Debian changelog")
add_custom_target(saw_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES packaging/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${SAW_DOC_DIR})
# What lintian reports and is so by intent, each with its reason.
install(FILES packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME stereo-aufnahmewinkel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stereo-aufnahmewinkel)
set(CPACK_PACKAGE_VENDOR "Velmor Audio")
set(CPACK_PACKAGE_CONTACT "Velmor Audio <support@velmor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plan the recording angle of a stereo main microphone pair")
# CPack puts the summary first and indents the extended description itself; an empty line
# separates its paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Stereo Aufnahmewinkel helps sound engineers place a two-microphone stereo
main pair. Set the spacing of the microphones, the angle between their axes
and their polar pattern, and it draws the stereo recording angles for 75 %
and for full localisation over an orchestra seen from above; six classic
arrangements (AB, XY, Blumlein, ORTF, NOS) load in one step. Its Hörprobe menu
plays a row of sources as the pair picks them up in the model, over two
loudspeakers or over headphones, or saves it as a sound file. The user
interface is German.

The package also holds sra-table, which prints the recording angles of every
configuration as CSV, finds the pairs for a wanted angle, prints one pair's
localisation curve, draws charts of equal recording angle to print, in English
or German after the user's language, and writes the row of sources as a WAV or
FLAC file.")

set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins, a font and Qt's German texts are loaded at run time, so the library scan
# cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, qt6-translations-l10n")
# Installed binaries carry no symbols and no debug sections.
set(CPACK_STRIP_FILES ON)
include(CPack)
