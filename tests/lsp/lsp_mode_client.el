;;; lsp_mode_client.el --- Emacs with lsp-mode as the client of brelvane-lsp  -*- lexical-binding: t -*-

;; The README's registration of brelvane-lsp, then for a file with LF and one
;; with CR LF breaks: change a few lines (ranged didChange), pick each Brelvane
;; action through lsp-mode's own code action command, save, and compare the
;; saved file with brelvane-cli's output for the same lines; a failing block
;; offers the action that shows its error and marks its line.
;; Run: emacs -Q --batch -l lsp_mode_client.el (see client_common.el).

(require 'package)
(package-initialize)
(load (expand-file-name "client_common.el" (file-name-directory load-file-name)) nil t)
(unless (require 'lsp-mode nil t)
  (message "lsp-mode is not installed: skipped")
  (kill-emacs 77))

;; The README's registration, with the server's path of the build.
(with-eval-after-load 'lsp-mode
  (lsp-register-client
   (make-lsp-client :new-connection (lsp-stdio-connection brelvane-server)
                    :activation-fn (lsp-activate-on "c" "cpp")
                    :add-on? t
                    :server-id 'brelvane)))

(setq lsp-session-file (concat brelvane-folder "lsp-session")
      lsp-restart 'ignore
      lsp-enable-file-watchers nil
      lsp-headerline-breadcrumb-enable nil
      lsp-modeline-code-actions-enable nil
      lsp-modeline-diagnostics-enable nil
      lsp-keep-workspace-alive nil
      lsp-enabled-clients '(brelvane))

(defun brelvane-start ()
  "Starts lsp-mode in the current buffer and waits for the server."
  (lsp-workspace-folders-add (file-name-directory buffer-file-name))
  (lsp)
  (with-timeout (10 (brelvane-check nil "%s: the server starts" buffer-file-name))
    (while (not (and (lsp-workspaces)
                     (eq (lsp--workspace-status (car (lsp-workspaces))) 'initialized)))
      (accept-process-output nil 0.02))))

(defun brelvane-pick (title &optional titles)
  "Runs lsp-mode's code action command on the region and picks TITLE, among
exactly TITLES when given; the seconds the command took."
  (cl-letf (((symbol-function 'completing-read)
             (lambda (_prompt collection &rest _)
               (let ((offered (mapcar (lambda (entry) (if (consp entry) (car entry) entry))
                                      (if (functionp collection)
                                          (funcall collection "" nil t)
                                        collection))))
                 (brelvane-check (if titles (equal offered titles) (member title offered))
                                 "lsp-mode offers %s among %S" title offered))
               title)))
    (let ((start (float-time)))
      (call-interactively #'lsp-execute-code-action)
      (- (float-time) start))))

(defun brelvane-marked-lines ()
  "The lines of lsp-mode's diagnostics of the buffer."
  (mapcar (lambda (diagnostic)
            (1+ (lsp:position-line (lsp:range-start (lsp:diagnostic-range diagnostic)))))
          (lsp--get-buffer-diagnostics)))

(defun brelvane-stop (name)
  "Shuts the server down and checks that it ends with 0."
  (let* ((workspace (car (lsp-workspaces)))
         (process (lsp--workspace-proc workspace)))
    (set-buffer-modified-p nil)
    ;; The shutdown and exit without lsp-mode's kill of the process right
    ;; after, so that the exit code is the server's own.
    (setf (lsp--workspace-shutdown-action workspace) 'shutdown)
    (with-lsp-workspace workspace
      (lsp-request "shutdown" nil)
      (lsp-notify "exit" nil))
    (with-timeout (10 (brelvane-check nil "%s: the server ends" name))
      (while (process-live-p process) (accept-process-output nil 0.05)))
    (brelvane-check (eq (process-exit-status process) 0)
                    "%s: the server ends with 0, not %s" name (process-exit-status process))))

;; lsp-mode counts a position's character in Emacs characters, never in
;; UTF-16 code units: a character outside the Basic Multilingual Plane puts its
;; changes one unit off, so the file here keeps to the plane.
(defconst brelvane-original-in-plane
  (mapcar (lambda (line) (string-replace "𝄞" "ß" line)) brelvane-original))

(defun brelvane-run-case (separator action)
  (let* ((kind (if (equal separator "\r\n") "crlf" "lf"))
         (name (format "%s, %s" kind action))
         (folder (concat brelvane-folder kind "-" (symbol-name action) "/"))
         (path (concat folder "TSample.h")))
    (make-directory folder t)
    (brelvane-write-bytes path (brelvane-join brelvane-original-in-plane separator))
    (with-current-buffer (find-file-noselect path)
      (brelvane-start)
      (brelvane-change-lines)
      (let* ((lines (brelvane-lines))
             (declarations (cl-subseq lines 3 8))
             (before (brelvane-join (cl-subseq lines 0 3) separator))
             (after (brelvane-join (butlast (nthcdr 8 lines)) separator)))
        (set-mark (brelvane-line-position 3))
        (goto-char (brelvane-line-position 8))
        (activate-mark)
        (brelvane-pick (alist-get action brelvane-titles))
        (save-buffer)
        (brelvane-check-saved name path before declarations action separator after))
      ;; A line that C++ refuses: lsp-mode resolves, and the action that
      ;; explains the Qt style's refusal stands for the Qt action and the
      ;; two-file one.
      (brelvane-refused-case name "char **€Buf;" #'brelvane-pick
                             (list (alist-get 'builder brelvane-titles)
                                   (alist-get 'standard brelvane-titles)
                                   (alist-get 'cleaned brelvane-titles)
                                   brelvane-refused-title)
                             #'brelvane-marked-lines action separator)
      (brelvane-failing-case name #'brelvane-pick #'brelvane-marked-lines)
      (brelvane-stop name)
      (kill-buffer))))

(defun brelvane-cli-files (lines separator)
  "brelvane-cli's two files of the qt style for LINES, as bytes: (HEADER . SOURCE)."
  (let* ((folder (concat brelvane-folder "cli-files/"))
         (declarations (concat folder "declarations.txt")))
    (make-directory folder t)
    (brelvane-write-bytes declarations (brelvane-join lines separator))
    (let ((code (call-process brelvane-cli nil nil nil "--style=qt" "--class" "TSample" "--eol"
                              (if (equal separator "\r\n") "crlf" "lf")
                              "-o" (concat folder "TSample.h")
                              "--source" (concat folder "TSample.cpp") declarations)))
      (brelvane-check (eq code 0) "brelvane-cli writes two files: %s" code))
    (cons (brelvane-read-bytes (concat folder "TSample.h"))
          (brelvane-read-bytes (concat folder "TSample.cpp")))))

;; Loaded now, so that its load does not undo the answers the files case gives.
(load "userlock" nil t)

(defun brelvane-lsp-mode-version ()
  "The version in the header of the lsp-mode library loaded, such as \"9.0.0\"."
  (require 'find-func)
  (require 'lisp-mnt)
  (with-temp-buffer
    (insert-file-contents (find-library-name "lsp-mode"))
    (lm-version)))

(defun brelvane-files-case (separator kept)
  "« Générer TSample.h et TSample.cpp » on a header of declaration lines alone,
picked through lsp-mode's command, both buffers saved: the header is
brelvane-cli's -o file, the source its --source file, or KEPT (the existing
source, nil for none) with the definitions at its end."
  (let* ((kind (if (equal separator "\r\n") "crlf" "lf"))
         (name (format "files, %s, %S" kind kept))
         (folder (format "%sfiles-%s-%s/" brelvane-folder kind (if kept (length kept) "new")))
         (header (concat folder "TSample.h"))
         (source (concat folder "TSample.cpp"))
         (lines (cl-subseq brelvane-original-in-plane 3 7))
         (kept (and kept (string-replace "\n" separator kept)))
         (asked nil))
    (make-directory folder t)
    (brelvane-write-bytes header (brelvane-join lines separator))
    (when kept (brelvane-write-bytes source kept))
    (with-current-buffer (find-file-noselect header)
      (brelvane-start)
      (set-mark (point-min))
      (goto-char (point-max))
      (activate-mark)
      (cl-letf (((symbol-function 'ask-user-about-supersession-threat)
                 (lambda (file) (push (list 'edit (file-name-nondirectory file)) asked)))
                ((symbol-function 'yes-or-no-p)
                 (lambda (prompt) (push (list 'save prompt) asked) t)))
      (brelvane-pick "Générer TSample.h et TSample.cpp"
                     (list (alist-get 'builder brelvane-titles)
                           (alist-get 'standard brelvane-titles)
                           (alist-get 'cleaned brelvane-titles)
                           "Générer la classe TSample (Qt)"
                           "Générer TSample.h et TSample.cpp"))
      (save-buffer)
      ;; lsp-mode 8.0.0 applies the text edits before the resource operations:
      ;; a new source's buffer is filled before the file is created, empty,
      ;; and saving it asks whether to write over that file, to which the user
      ;; answers yes. lsp-mode 9.0.0 creates the file first, but its check of
      ;; the documents' versions visited the source before it existed: the
      ;; visit after the creation asks whether to read the file again, and
      ;; the answer yes gives the empty file that the edits then fill.
      (let ((buffer (find-buffer-visiting source)))
        (brelvane-check buffer "%s: the source is visited" name)
        (when buffer (with-current-buffer buffer (save-buffer) (kill-buffer)))))
      (brelvane-check (equal (reverse asked)
                             (cond (kept nil)
                                   ((version<= "9" (brelvane-lsp-mode-version))
                                    '((save "File TSample.cpp changed on disk.  Reread from disk? ")))
                                   (t '((save "TSample.cpp has changed since visited or saved.  Save anyway? ")
                                        (edit "TSample.cpp")))))
                      "%s: asked %S" name asked)
      (let* ((expected (brelvane-cli-files lines separator))
             (include (concat "#include \"TSample.h\"" separator))
             ;; lsp-mode writes a text edit's breaks in the buffer's own, which for
             ;; a new file is LF.
             (wanted (if (not kept) (string-replace "\r\n" "\n" (cdr expected))
                       (concat include (encode-coding-string kept 'utf-8)
                               (if (string-suffix-p "\n" kept) "" separator)
                               (substring (cdr expected) (length include))))))
        (brelvane-check (equal (brelvane-read-bytes header) (car expected))
                        "%s: the header is brelvane-cli's:\n%s" name (brelvane-read-bytes header))
        (brelvane-check (equal (brelvane-read-bytes source) wanted)
                        "%s: saved source\n%s\nexpected\n%s" name (brelvane-read-bytes source) wanted))
      (brelvane-stop name)
      (kill-buffer))))

(defun brelvane-time (count)
  "Applies the C++Builder class of COUNT declaration lines and prints the time."
  (let* ((folder (concat brelvane-folder "timing/"))
         (path (concat folder "TSample.h"))
         (lines (brelvane-timing-lines count)))
    (make-directory folder t)
    (brelvane-write-bytes path (brelvane-join lines "\n"))
    (with-current-buffer (find-file-noselect path)
      (brelvane-start)
      (set-mark (point-min))
      (goto-char (point-max))
      (activate-mark)
      (message "lsp-mode: %d lines applied in %.3f s" count
               (brelvane-pick (alist-get 'builder brelvane-titles)))
      (save-buffer)
      (brelvane-check-saved "timing" path "" lines 'builder "\n" "")
      (brelvane-stop "timing"))))

(condition-case problem
    (if brelvane-time-lines
        (brelvane-time brelvane-time-lines)
      (dolist (separator '("\n" "\r\n"))
        (dolist (action '(builder standard cleaned))
          (brelvane-run-case separator action))
        (dolist (kept '(nil "// déjà là\n" "// déjà là\nint x; // ß"))
          (brelvane-files-case separator kept))))
  (error (brelvane-check nil "the script ran to its end: %S" problem)))
(brelvane-finish)
