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
      (brelvane-failing-case name #'brelvane-pick #'brelvane-marked-lines)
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
          (brelvane-run-case separator action))))
  (error (brelvane-check nil "the script ran to its end: %S" problem)))
(brelvane-finish)
