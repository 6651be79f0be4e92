;;; eglot_client.el --- Emacs with Eglot as the client of brelvane-lsp  -*- lexical-binding: t -*-

;; The README's set-up, then for a file with LF and one with CR LF breaks:
;; change a few lines (ranged didChange), pick each Brelvane action through
;; Eglot's own code action command, save, and compare the saved file with
;; brelvane-cli's output for the same lines; a failing block offers the action
;; that shows its error and marks its line.
;; Run: emacs -Q --batch -l eglot_client.el (see client_common.el).

(require 'package)
(package-initialize)
(load (expand-file-name "client_common.el" (file-name-directory load-file-name)) nil t)
(require 'eglot)

;; The README's set-up, with the server's path of the build.
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs `((c-mode c++-mode) . (,brelvane-server))))
(setq brelvane-send-changes #'eglot--signal-textDocument/didChange)
(setq eglot-autoreconnect nil
      eglot-sync-connect t
      eglot-send-changes-idle-time 0)

(defun brelvane-pick (title &optional titles)
  "Runs Eglot's code action command on the region and picks TITLE, among
exactly TITLES when given; the seconds the command took."
  (cl-letf (((symbol-function 'completing-read)
             (lambda (_prompt collection &rest _)
               (brelvane-check (if titles (equal (mapcar #'car collection) titles)
                                 (assoc title collection))
                               "Eglot offers %s among %S" title (mapcar #'car collection))
               title)))
    (let ((last-nonmenu-event 13)
          (start (float-time)))
      (eglot-code-actions (region-beginning) (region-end) nil t)
      (- (float-time) start))))

(defun brelvane-marked-lines ()
  "The lines of the buffer that Flymake marks, from Eglot's diagnostics."
  (flymake-start)
  (mapcar (lambda (diagnostic) (line-number-at-pos (flymake-diagnostic-beg diagnostic)))
          (flymake-diagnostics)))

(defun brelvane-start (name)
  (apply #'eglot (eglot--guess-contact))
  (brelvane-check (eglot-current-server) "%s: Eglot manages the buffer" name))

(defun brelvane-stop (name)
  "The shutdown and exit of eglot-shutdown, without its kill of the process
right after, so that the exit code is the server's own."
  (let* ((server (eglot-current-server))
         (process (jsonrpc--process server)))
    (set-buffer-modified-p nil)
    (setf (eglot--shutdown-requested server) t)
    (jsonrpc-request server :shutdown nil)
    (jsonrpc-notify server :exit nil)
    (with-timeout (10 (brelvane-check nil "%s: the server ends" name))
      (while (process-live-p process) (accept-process-output nil 0.05)))
    (brelvane-check (eq (process-exit-status process) 0)
                    "%s: the server ends with 0, not %s" name (process-exit-status process))))

(defun brelvane-run-case (separator action)
  (let* ((kind (if (equal separator "\r\n") "crlf" "lf"))
         (name (format "%s, %s" kind action))
         (folder (concat brelvane-folder kind "-" (symbol-name action) "/"))
         (path (concat folder "TSample.h")))
    (make-directory folder t)
    (brelvane-write-bytes path (brelvane-join brelvane-original separator))
    (with-current-buffer (find-file-noselect path)
      (brelvane-check (eq (coding-system-eol-type buffer-file-coding-system)
                          (if (equal separator "\r\n") 1 0))
                      "%s: Emacs reads the file's breaks" name)
      (brelvane-start name)
      (brelvane-change-lines)
      (eglot--signal-textDocument/didChange)
      (let* ((lines (brelvane-lines))
             (declarations (cl-subseq lines 3 8))
             (before (brelvane-join (cl-subseq lines 0 3) separator))
             (after (brelvane-join (butlast (nthcdr 8 lines)) separator)))
        (set-mark (brelvane-line-position 3))
        (goto-char (brelvane-line-position 8))
        (activate-mark)
        ;; Eglot 1.9 announces no resource operations: a header gets no
        ;; action that writes a source file.
        (brelvane-pick (alist-get action brelvane-titles)
                       (list (alist-get 'builder brelvane-titles)
                             (alist-get 'standard brelvane-titles)
                             (alist-get 'cleaned brelvane-titles)
                             brelvane-qt-title))
        (save-buffer)
        (brelvane-check-saved name path before declarations action separator after))
      ;; A line that C++ refuses: the Qt action's place holds its reason.
      (brelvane-refused-case name "char **𝄞Buf;" #'brelvane-pick
                             (list (alist-get 'builder brelvane-titles)
                                   (alist-get 'standard brelvane-titles)
                                   (alist-get 'cleaned brelvane-titles)
                                   brelvane-refused-title)
                             #'brelvane-marked-lines action separator)
      (brelvane-failing-case name #'brelvane-pick #'brelvane-marked-lines)
      (brelvane-stop name)
      (kill-buffer))))

(defun brelvane-second-file-case ()
  "In a folder under version control, as the README says, a file of a
subfolder opened once Eglot runs is managed by the same server."
  (let* ((folder (concat brelvane-folder "versioned/"))
         (first (concat folder "TFirst.h"))
         (second (concat folder "sub/TSecond.h")))
    (make-directory (concat folder "sub") t)
    (brelvane-check (eq 0 (call-process "git" nil nil nil "init" "-q" folder)) "git init")
    (brelvane-write-bytes first "int Count;\n")
    (brelvane-write-bytes second "int Size;\n")
    (let ((first-buffer (find-file-noselect first)))
      (with-current-buffer first-buffer (brelvane-start "versioned"))
      (with-current-buffer (find-file-noselect second)
        (brelvane-check (and (eglot-managed-p)
                             (eq (eglot-current-server)
                                 (with-current-buffer first-buffer (eglot-current-server))))
                        "a file of a subfolder of a versioned folder is managed by the same server")
        (kill-buffer))
      (with-current-buffer first-buffer
        (brelvane-stop "versioned")
        (kill-buffer)))))

(defun brelvane-time (count)
  "Applies the C++Builder class of COUNT declaration lines and prints the time."
  (let* ((folder (concat brelvane-folder "timing/"))
         (path (concat folder "TSample.h"))
         (lines (brelvane-timing-lines count)))
    (make-directory folder t)
    (brelvane-write-bytes path (brelvane-join lines "\n"))
    (with-current-buffer (find-file-noselect path)
      (brelvane-start "timing")
      (set-mark (point-min))
      (goto-char (point-max))
      (activate-mark)
      (message "Eglot: %d lines applied in %.3f s" count
               (brelvane-pick (alist-get 'builder brelvane-titles)))
      (save-buffer)
      (brelvane-check-saved "timing" path "" lines 'builder "\n" "")
      (brelvane-stop "timing"))))

(condition-case problem
    (if brelvane-time-lines
        (brelvane-time brelvane-time-lines)
      (brelvane-second-file-case)
      (dolist (separator '("\n" "\r\n"))
        (dolist (action '(builder standard cleaned))
          (brelvane-run-case separator action))))
  (error (brelvane-check nil "the script ran to its end: %S" problem)))
(brelvane-finish)
